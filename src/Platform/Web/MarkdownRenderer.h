#pragma once
#include <QString>

namespace kit {

// GitHub-flavoured Markdown (tables, strikethrough, autolinks, task lists) to an HTML fragment, with
// cmark-gfm. Raw HTML in the text is left out and unsafe link addresses (javascript: and the like)
// are emptied, since page texts come from the network.
QString markdownToHTML(const QString& markdown);

} // namespace kit
