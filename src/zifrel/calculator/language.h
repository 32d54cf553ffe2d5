#pragma once

namespace zifrel {

// The calculator's language, chosen in its menu; German after every showing.
enum class Language { German, English };

} // namespace zifrel
