/*
 * Compares two prompts token by token. Tokens are runs of word characters, runs of whitespace, and
 * single other characters, with each CJK character a token of its own. The dtl shortest edit
 * script over the two token lists is folded into merged segments of same, deleted and inserted
 * text. toRichText renders those segments as HTML spans in the caller's colours. Inputs over the
 * token cap fall back to one whole replacement.
 */
#include "presentation/historydiff.h"

#include <dtl/dtl.hpp>

#include <vector>

namespace quorvel {

namespace {

// Past this many tokens on a side the texts are shown as one replacement: the diff's time and
// memory grow with the product of length and changes.
constexpr qsizetype maximumTokens = 40'000;

// Covers CJK symbols and kana, extension A and the unified ideographs, compatibility ideographs,
// half- and full-width forms, Hangul syllables and plane 2.
bool isCjk(char32_t c)
{
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0xAC00 && c <= 0xD7AF)
        || (c >= 0x20000 && c <= 0x2FFFF);
}

enum class Class { None, Word, Space, Single };

Class classOf(char32_t c)
{
    // The CJK test comes first, so full-width letters and digits, though letters or numbers, still
    // split one per character.
    if (isCjk(c))
        return Class::Single;
    if (QChar::isSpace(c))
        return Class::Space;
    if (QChar::isLetterOrNumber(c) || c == u'_')
        return Class::Word;
    return Class::Single;
}

QString escaped(const QString &text)
{
    // Escapes before adding <br>, so the inserted tags are not escaped themselves.
    QString out = text.toHtmlEscaped();
    out.replace(u'\n', QStringLiteral("<br>"));
    return out;
}

} // namespace

HistoryDiff::HistoryDiff(QObject *parent)
    : QObject(parent)
{ }

// A surrogate pair is decoded so a supplementary character is classified and cut as one unit. A
// run ends when the class changes or a Single character arrives; a Single character is emitted
// alone at once and resets current to None. Example: "ab  c,d" gives "ab", "  ", "c", ",", "d".
QStringList HistoryDiff::tokensOf(const QString &text)
{
    QStringList tokens;
    qsizetype start = 0;
    Class current = Class::None;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype width = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        const Class kind = classOf(c);
        if (i > start && (kind == Class::Single || kind != current)) {
            tokens.append(text.mid(start, i - start));
            start = i;
        }
        current = kind;
        i += width;
        if (kind == Class::Single) {
            tokens.append(text.mid(start, i - start));
            start = i;
            current = Class::None;
        }
    }
    // When the text ends in a Single character, start already equals the size, so nothing is added
    // twice.
    if (start < text.size())
        tokens.append(text.mid(start));
    return tokens;
}

QList<HistoryDiff::Segment> HistoryDiff::segments(const QString &original, const QString &optimized)
{
    QList<Segment> out;
    // Skips empty text and merges into a previous segment of the same kind, so equal tokens form
    // one Same run and no empty segment is produced.
    const auto add = [&out](Kind kind, const QString &text) {
        if (text.isEmpty())
            return;
        if (!out.isEmpty() && out.last().kind == kind)
            out.last().text += text;
        else
            out.append({kind, text});
    };
    const QStringList a = tokensOf(original);
    const QStringList b = tokensOf(optimized);
    // Over the cap the texts are only compared for equality: one Same segment, or the whole
    // original deleted and then the whole optimized text inserted.
    if (a.size() > maximumTokens || b.size() > maximumTokens) {
        if (original == optimized) {
            add(Kind::Same, original);
        } else {
            add(Kind::Deleted, original);
            add(Kind::Inserted, optimized);
        }
        return out;
    }

    dtl::Diff<QString, std::vector<QString>> diff(
        std::vector<QString>(a.begin(), a.end()), std::vector<QString>(b.begin(), b.end()));
    if (a.size() + b.size() > 10'000)
        diff.onHuge();
    diff.compose();
    QString deleted;
    QString inserted;
    // Pending deleted text is always emitted before inserted text, giving that order within a
    // change however dtl interleaves its deletes and adds.
    const auto flush = [&] {
        add(Kind::Deleted, std::exchange(deleted, {}));
        add(Kind::Inserted, std::exchange(inserted, {}));
    };
    // Example: "a b" against "a c" gives the script common "a", common " ", delete "b", add "c",
    // so the segments are Same "a ", Deleted "b", Inserted "c".
    for (const auto &[token, info] : diff.getSes().getSequence()) {
        switch (info.type) {
        case dtl::SES_DELETE:
            deleted += token;
            break;
        case dtl::SES_ADD:
            inserted += token;
            break;
        default:
            flush();
            add(Kind::Same, token);
            break;
        }
    }
    // Emits a change that runs to the end of the texts.
    flush();
    return out;
}

QString HistoryDiff::toRichText(const QString &original, const QString &optimized, const QColor &insertedText,
    const QColor &insertedBackground, const QColor &deletedText, const QColor &deletedBackground)
{
    // Backgrounds are named with alpha (#AARRGGBB) so a translucent highlight keeps its
    // transparency; text colours drop it.
    const QString insertedStyle = QStringLiteral("<span style=\"color:%1; background-color:%2;\">")
                                      .arg(insertedText.name(), insertedBackground.name(QColor::HexArgb));
    const QString deletedStyle
        = QStringLiteral("<span style=\"color:%1; background-color:%2; text-decoration:line-through;\">")
              .arg(deletedText.name(), deletedBackground.name(QColor::HexArgb));
    QString html;
    for (const Segment &segment : segments(original, optimized)) {
        switch (segment.kind) {
        case Kind::Same:
            html += escaped(segment.text);
            break;
        case Kind::Deleted:
            html += deletedStyle + escaped(segment.text) + QStringLiteral("</span>");
            break;
        case Kind::Inserted:
            html += insertedStyle + escaped(segment.text) + QStringLiteral("</span>");
            break;
        }
    }
    return html;
}

} // namespace quorvel
