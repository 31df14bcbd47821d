// Runs a fuzz target's LLVMFuzzerTestOneInput once on every file named, or found in a
// folder named, without libFuzzer: so that what the fuzzers found and kept can be replayed
// where libFuzzer does not build, such as 32-bit code under an emulator. A fault stops the
// replay; the file that was being read is named first.
//
//   replay FILE_OR_FOLDER...
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// What the signal handler writes: prepared before each input, as the handler may only write.
std::string g_note;

void OnFault(int sig) {
    if (!g_note.empty()) {
        ssize_t ignored = write(STDERR_FILENO, g_note.data(), g_note.size());
        (void)ignored;
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

bool Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", file.c_str());
        return false;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    g_note = "replay: fault on input " + file.string() + "\n";
    // An empty input still gets a pointer it may hold, as under libFuzzer.
    const uint8_t none = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    for (int sig : {SIGABRT, SIGSEGV, SIGILL, SIGFPE, SIGBUS, SIGTRAP}) std::signal(sig, OnFault);
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg = argv[i];
        std::error_code error;
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(arg, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg, error))
                if (entry.is_regular_file()) files.push_back(entry.path());
            if (error) {
                std::fprintf(stderr, "replay: cannot list %s: %s\n", arg.c_str(),
                             error.message().c_str());
                return 1;
            }
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(arg);
        }
        for (const std::filesystem::path& file : files) {
            if (!Replay(file)) return 1;
            ++count;
        }
    }
    if (count == 0) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 1;
    }
    std::printf("replay: %zu inputs, no fault\n", count);
    return 0;
}
