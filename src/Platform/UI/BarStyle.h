#pragma once

namespace kit {

// The look of navigation bars and toolbars: Default is light with dark text, Black is dark with
// light text.
enum class BarStyle { Default = 0, Black = 1 };

} // namespace kit
