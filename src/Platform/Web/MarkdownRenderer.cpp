/*
 * Converts Markdown to an HTML fragment in one pass: a new parser with the chosen extensions
 * builds a document tree, which is rendered and copied into a QString.
 */
#include "Platform/Web/MarkdownRenderer.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>
#include <mutex>

namespace kit {

QString markdownToHTML(const QString& markdown)
{
    // Registration is shared by the whole process, while MarkdownView converts on worker threads,
    // so two first conversions at the same time must not both register.
    static std::once_flag extensionsReady;
    std::call_once(extensionsReady, [] { cmark_gfm_core_extensions_ensure_registered(); });

    const int options = CMARK_OPT_DEFAULT; // safe: no raw HTML, no dangerous addresses
    cmark_parser* parser = cmark_parser_new(options);
    // "tagfilter" also neutralises the few tags that stay dangerous inside allowed markup.
    for (const char* name : {"table", "strikethrough", "autolink", "tasklist", "tagfilter"}) {
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser, extension);
    }
    const QByteArray text = markdown.toUtf8();
    cmark_parser_feed(parser, text.constData(), size_t(text.size()));
    cmark_node* document = cmark_parser_finish(parser);
    // The extension list belongs to the parser, so the parser has to outlive the rendering.
    char* html = cmark_render_html(document, options, cmark_parser_get_syntax_extensions(parser));
    const QString result = QString::fromUtf8(html);
    cmark_get_default_mem_allocator()->free(html);
    cmark_node_free(document);
    cmark_parser_free(parser);
    return result;
}

} // namespace kit
