#pragma once
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include <utility>
#include <variant>
#include <vector>

namespace kit {

// Text attributes in the order they were put in.
enum class AttributeKey { Font, ForegroundColor, BackgroundColor };
using AttributeValue = std::variant<Font, Color>;
using Attributes = std::vector<std::pair<AttributeKey, AttributeValue>>;

} // namespace kit
