#include "core/desc_source.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core/handler_refs.h"
#include "core/prop_data.h"

namespace core {

namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

constexpr std::array<std::pair<std::string_view, uint32_t>, 6> kKinds = {{
    {"window", 0x00010001},
    {"Timer", 0x00010020},
    {"WindowEx", 0x00020001},
    {"ButtonEx", 0x00020002},
    {"LabelEx", 0x00020003},
    {"EditboxEx", 0x0002000E},
}};

bool SplitLine(std::string_view line, std::vector<Token>& tokens, std::string& why) {
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char ch = line[i];
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
        } else if (ch == '#') {
            break;
        } else if (ch == '"') {
            Token t{"", true};
            for (++i;; ++i) {
                if (i >= line.size()) {
                    why = "text without closing quote";
                    return false;
                }
                if (line[i] == '"') break;
                if (line[i] == '\\') {
                    if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
                        why = "unknown escape in text";
                        return false;
                    }
                    ++i;
                }
                t.text += line[i];
            }
            ++i;
            tokens.push_back(std::move(t));
        } else {
            Token t;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#' && line[i] != '"')
                t.text += line[i++];
            tokens.push_back(std::move(t));
        }
    }
    return true;
}

// Decimal in [-2^31, 2^32) or hexadecimal up to 0xFFFFFFFF, as its 32 bits.
bool Number(const Token& t, uint32_t& out) {
    if (t.quoted || t.text.empty()) return false;
    std::string_view s = t.text;
    bool negative = false;
    if (s[0] == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    unsigned base = 10;
    if (!negative && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return false;
    uint64_t v = 0;
    for (char ch : s) {
        unsigned d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else return false;
        v = v * base + d;
        if (v > 0xFFFFFFFFu) return false;
    }
    if (negative && v > 0x80000000u) return false;
    out = static_cast<uint32_t>(negative ? 0 - v : v);
    return true;
}

class Parser {
public:
    Parser(const TextConverter& convert, const FileReader& readFile)
        : convert_(convert), readFile_(readFile) {}

    bool Line(const std::vector<Token>& t, std::vector<WindowDescription>& out) {
        if (t.empty()) return true;
        const Token& key = t[0];
        if (key.quoted) return Fail("a line must start with a keyword");
        if (key.text == "window") {
            if (!Finish(out)) return false;
            return Count(t, 2) && Word(t[1], out.emplace_back().id);
        }
        if (out.empty()) return Fail("'window' must come first");
        WindowDescription& w = out.back();
        if (key.text == "header") {
            return Count(t, 5) && Word(t[1], w.word0) && Word(t[2], w.word1) &&
                   Text(t[3], w.text0) && Text(t[4], w.text1);
        }
        if (key.text == "unit") {
            if (!Finish(out) || !Count(t, 4)) return false;
            UnitRecord& u = w.units.emplace_back();
            unitLine_ = line_;
            placed_ = false;
            nextProp_ = 8;
            props_ = PropWriter();
            return Word(t[1], u.id) && Kind(t[2], u.kind) && CText(t[3], u.name);
        }
        if (w.units.empty()) return Fail("'" + key.text + "' outside a unit");
        UnitRecord& u = w.units.back();
        if (key.text == "place") {
            uint32_t v[4];
            if (!Count(t, 5)) return false;
            for (int i = 0; i < 4; ++i)
                if (!Word(t[i + 1], v[i])) return false;
            u.left = static_cast<int32_t>(v[0]);
            u.top = static_cast<int32_t>(v[1]);
            u.width = static_cast<int32_t>(v[2]);
            u.height = static_cast<int32_t>(v[3]);
            placed_ = true;
            return true;
        }
        if (key.text == "flags") return Flags(t, u.flags);
        if (key.text == "cursor") {
            uint32_t index;
            if (!Count(t, 2) || !Word(t[1], index)) return false;
            PropWriter data;
            data.Int(static_cast<int32_t>(index));
            u.cursor = data.bytes();
            return true;
        }
        if (key.text == "event") {
            EventBinding e;
            if (!Count(t, 3) || !Word(t[1], e.event)) return false;
            e.handler = HandlerRef(t[2].text);
            if (t[2].quoted || e.handler < 0) return Fail("no handler named '" + t[2].text + "'");
            u.events.push_back(e);
            return true;
        }
        if (key.text == "prop") return Prop(t);
        return Fail("unknown keyword '" + key.text + "'");
    }

    // Closes the unit being read, if any.
    bool Finish(std::vector<WindowDescription>& out) {
        if (out.empty() || out.back().units.empty()) return true;
        UnitRecord& u = out.back().units.back();
        if (!placed_) {
            line_ = unitLine_;
            return Fail("unit without 'place'");
        }
        u.props = props_.bytes();
        props_ = PropWriter();
        placed_ = true;
        return true;
    }

    // The line being read; a failure may name an earlier one.
    int line_ = 0;
    const std::string& why() const { return why_; }

private:
    bool Fail(std::string why) {
        why_ = std::move(why);
        return false;
    }
    bool Count(const std::vector<Token>& t, size_t n) {
        return t.size() == n || Fail("'" + t[0].text + "' takes " + std::to_string(n - 1) + " values");
    }
    bool Word(const Token& t, uint32_t& v) {
        return Number(t, v) || Fail("'" + t.text + "' is not a 32-bit number");
    }
    bool Text(const Token& t, std::string& out) {
        if (!t.quoted) return Fail("a text must be quoted");
        return convert_(t.text, out) || Fail("text \"" + t.text + "\" has no GBK form");
    }
    // A text that is stored NUL-terminated.
    bool CText(const Token& t, std::string& out) {
        if (!Text(t, out)) return false;
        return out.find('\0') == std::string::npos || Fail("a stored text cannot hold a zero byte");
    }
    bool Kind(const Token& t, uint32_t& kind) {
        for (const auto& [name, code] : kKinds)
            if (!t.quoted && t.text == name) {
                kind = code;
                return true;
            }
        return Number(t, kind) || Fail("unknown kind '" + t.text + "'");
    }
    bool Flags(const std::vector<Token>& t, uint32_t& flags) {
        flags = 0;
        if (t.size() == 2 && t[1].text == "none" && !t[1].quoted) return true;
        if (t.size() < 2) return Fail("'flags' takes 'none' or flag names");
        for (size_t i = 1; i < t.size(); ++i) {
            const uint32_t bit = t[i].quoted              ? 0
                                 : t[i].text == "visible"  ? 1
                                 : t[i].text == "disabled" ? 2
                                 : t[i].text == "tabstop"  ? 4
                                                           : 0;
            if (bit == 0) return Fail("unknown flag '" + t[i].text + "'");
            flags |= bit;
        }
        return true;
    }
    bool Prop(const std::vector<Token>& t) {
        uint32_t index, v;
        if (t.size() < 3 || !Word(t[1], index)) return Fail("'prop' takes an index, a type and a value");
        if (index != nextProp_) return Fail("expected property " + std::to_string(nextProp_));
        ++nextProp_;
        const std::string& type = t[2].text;
        if (type == "text") {
            std::string s;
            if (!Count(t, 4) || !CText(t[3], s)) return false;
            props_.Text(s);
        } else if (type == "bool") {
            if (!Count(t, 4) || !Word(t[3], v)) return false;
            if (v > 1) return Fail("a truth value is 0 or 1");
            props_.Bool(v == 1);
        } else if (type == "int" || type == "colour") {
            if (!Count(t, 4) || !Word(t[3], v)) return false;
            props_.Int(static_cast<int32_t>(v));
        } else if (type == "block" && t.size() == 3) {
            props_.Block({});
        } else if (type == "block" && t.size() == 5 && t[3].text == "int" && !t[3].quoted) {
            if (!Word(t[4], v)) return false;
            props_.BlockInt(static_cast<int32_t>(v));
        } else if (type == "block" && t.size() == 5 && t[3].text == "file" && !t[3].quoted) {
            std::vector<uint8_t> bytes;
            if (!File(t[4], bytes)) return false;
            props_.Block(bytes);
        } else {
            return Fail("unknown property form '" + type + "'");
        }
        return true;
    }

    // The file name stays as written (UTF-8): it names a file of the build, not a stored text.
    bool File(const Token& t, std::vector<uint8_t>& bytes) {
        if (!t.quoted) return Fail("a file name must be quoted");
        if (!IsPlainFileName(t.text)) return Fail("'" + t.text + "' is not a plain file name");
        if (!readFile_) return Fail("no data folder to read '" + t.text + "' from");
        if (!readFile_(t.text, bytes)) return Fail("cannot read data file '" + t.text + "'");
        if (bytes.size() > 0xFFFFFFFFu - 4) return Fail("'" + t.text + "' is too large for a block");
        return true;
    }

    const TextConverter& convert_;
    const FileReader& readFile_;
    std::string why_;
    int unitLine_ = 0;
    bool placed_ = true;
    uint32_t nextProp_ = 8;
    PropWriter props_;
};

}  // namespace

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (char ch : name)
        if (ch == '/' || ch == '\\' || ch == ':' || static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
            return false;
    return true;
}

bool ParseWindowSource(std::string_view source, const TextConverter& convert,
                       std::vector<WindowDescription>& out, std::string& error,
                       const FileReader& readFile) {
    out.clear();
    Parser parser(convert, readFile);
    std::vector<Token> tokens;
    while (!source.empty()) {
        ++parser.line_;
        const size_t end = source.find('\n');
        const std::string_view line = source.substr(0, end);
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        std::string why;
        if (line.find('\0') != std::string_view::npos) {
            why = "zero byte in the source";
        } else if (!SplitLine(line, tokens, why) || !parser.Line(tokens, out)) {
            if (why.empty()) why = parser.why();
        } else {
            continue;
        }
        error = "line " + std::to_string(parser.line_) + ": " + why;
        return false;
    }
    if (!parser.Finish(out)) {
        error = "line " + std::to_string(parser.line_) + ": " + parser.why();
        return false;
    }
    return true;
}

}  // namespace core
