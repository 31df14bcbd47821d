#include "core/runtime_rules.h"

namespace core {

Point CenteredOrigin(int screenWidth, int screenHeight, int width, int height) {
    // Integer division in C++ rounds toward zero, also for a screen smaller than the window.
    return Point{(screenWidth - width) / 2, (screenHeight - height) / 2};
}

std::string RuntimeErrorText(int32_t code, const char* message) {
    std::string text = "运行时出错!\r\n\r\n";
    if (code != 0) {
        text += "错误代码：";
        text += std::to_string(code);
        text += "\r\n\r\n";
    }
    text += "错误信息：";
    if (message != nullptr) text += message;
    text += "\r\n";
    return text;
}

uint32_t MessageBoxStyle(uint32_t flags) {
    constexpr uint32_t kSystemModal = 0x1000;  // MB_SYSTEMMODAL
    constexpr uint32_t kTaskModal = 0x2000;    // MB_TASKMODAL
    // Or'ed, not added: flags that already ask for task-modal must not carry into 0x4000.
    return (flags & kSystemModal) != 0 ? flags : flags | kTaskModal;
}

int32_t MessageBoxAnswer(int answer) {
    // IDOK 1 .. IDNO 7 become 0 .. 6; IDCLOSE, IDHELP, IDTRYAGAIN, IDCONTINUE and the rest 0.
    return answer >= 1 && answer <= 7 ? answer - 1 : 0;
}

}  // namespace core
