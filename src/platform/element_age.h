// How many whole days old an element set may be before the tracker tells of
// it at its satellite's start (kiertola --max-element-age) and kiertola-data
// check warns of it (its --max-element-age).
#pragma once

namespace kiertola {

inline constexpr int kDefaultMaxElementAgeDays = 14;
inline constexpr int kMostElementAgeDays = 36500;  // the largest limit either takes

}  // namespace kiertola
