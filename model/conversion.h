// Text to integer, as the player's entries and stored texts are read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvane {

// Accepts leading spaces, one optional sign, then decimal digits or hexadecimal digits behind
// "$", "0x" or "0X", and nothing after them. Values outside the 32-bit signed range, empty
// texts and anything else give no value.
std::optional<std::int32_t> entier_depuis_texte(std::string_view texte);

// The same, throwing ErreurConversion naming the text when it is not a whole number.
std::int32_t convertit_entier(std::string_view texte);

} // namespace korvane
