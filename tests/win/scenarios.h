// The driver's commands: each starts the program at PROGRAM (a DOS path), uses it, prints
// one line per check and answers 0 only when every check passed. SCREENSHOT names the PNG
// that shows what the test saw.
#pragma once

#include <string>

namespace driver {

using Scenario = int(const std::wstring& program, const std::wstring& screenshot);

// scenarios_clicking.cpp: the window, clicking at the typed delay, the hotkeys, the buttons.
Scenario TestGeometry, TestF5Rate, TestButtons, TestOwnButtons, TestSecondInstance,
    TestCloseWhileClicking;

// scenarios_errors.cpp: refusal boxes, run-time errors, a program that ends at once.
Scenario TestRefusal, TestRefusalModal, TestHeldF5, TestDamaged, TestRuntimeError,
    TestDestroyOnCreated;

// scenarios_look.cpp: the units' looks, the caret and the edit box's focus.
Scenario TestLookStatus, TestLookButton, TestLookEdit, TestLookHalo, TestLookSeams, TestLookCaret,
    TestEditFocusLoss;

// scenarios_frame.cpp: the frame's look, caption buttons, dragging, sizing and region.
Scenario TestFrameLook, TestFrameButtons, TestFrameDrag, TestFrameMean, TestFrameSizing,
    TestFrameLeave, TestFrameRegion, TestFramePressed;
// The frame unit's own window, found by its class.
Scenario TestFrameUnitWindow;
// The caption band after sizes its buttons did not make; the small icon's picture.
Scenario TestFrameBandResize, TestFrameIcon;

// scenarios_pictures.cpp: pictures too large to decode; caption-button pictures at the
// largest size decoded.
Scenario TestHugePicture, TestBoundButtonPictures;

// bench_commands.cpp: measurements for bench/run.sh; each ends in a RESULT line.
int BenchRate(const std::wstring& program, const std::wstring& period, int seconds, bool minimal);
int BenchStart(const std::wstring& program);

}  // namespace driver
