// The run time's rules for texts and numbers. Texts are GBK byte strings ending in a zero
// byte; a null pointer stands for the empty text.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// Byte-wise comparison of unsigned bytes up to the first zero byte: -1, 0 or 1.
int32_t CompareText(const char* a, const char* b);

// Folds full-width forms to their ASCII forms (see the folding table in text_rules.cpp).
std::string FoldText(const char* text);

// Reads the leading decimal number of an already folded text; 0.0 when there is none.
// Exact: the nearest double to the decimal number, independent of locale.
double ReadNumber(const char* folded);

// FoldText then ReadNumber.
double TextToNumber(const char* text);

// Cut toward zero; infinities, NaN and values outside the signed 64-bit range give -2^63.
int64_t TruncateToInt64(double x);

}  // namespace core
