// Small rules of the run time that need no window: where the main window goes, what the
// run-time error box says, and how the message-box command maps its style and answer.
#pragma once

#include <cstdint>
#include <string>

namespace core {

struct Point {
    int x = 0;
    int y = 0;
};

// Centred on the full screen with signed division toward zero.
Point CenteredOrigin(int screenWidth, int screenHeight, int width, int height);

// The error box's text (GBK): "运行时出错!" and two line breaks, then for a non-zero code
// "错误代码：" with the code and two line breaks, then "错误信息：" with the message and a
// line break. Line breaks are "\r\n".
std::string RuntimeErrorText(int32_t code, const char* message);

// The MessageBoxA style for the message-box command's flags: task-modal added unless the
// flags ask for system-modal.
uint32_t MessageBoxStyle(uint32_t flags);

// MessageBoxA's answer as the command's result: IDOK 0, IDCANCEL 1, IDABORT 2, IDRETRY 3,
// IDIGNORE 4, IDYES 5, IDNO 6, anything else 0.
int32_t MessageBoxAnswer(int answer);

}  // namespace core
