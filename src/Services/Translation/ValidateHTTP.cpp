#include "Services/Translation/ValidateHTTP.h"

#include "Services/Translation/TranslationError.h"

#include <QStringDecoder>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <memory>

namespace velarix {

namespace {

// The body as UTF-8, or "" when it is not valid UTF-8.
QString decodeStrictUtf8(const QByteArray &body)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return {};
    return text;
}

} // namespace

QString httpErrorBodyText(const QByteArray &body)
{
    const QString text = decodeStrictUtf8(body);
    if (text.size() <= kHttpErrorBodyLimit)
        return text; // fewer code units than the limit: fewer characters too
    // Extended grapheme clusters (ICU follows the current Unicode rules, emoji sequences
    // included).
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> graphemes(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return text.left(kHttpErrorBodyLimit) + QChar(0x2026);
    const icu::UnicodeString unicode(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    graphemes->setText(unicode);
    graphemes->first();
    int count = 0;
    qsizetype cut = -1;
    for (int32_t boundary = graphemes->next(); boundary != icu::BreakIterator::DONE; boundary = graphemes->next()) {
        ++count;
        if (count == kHttpErrorBodyLimit)
            cut = boundary;
        if (count > kHttpErrorBodyLimit)
            return text.left(cut) + QChar(0x2026);
    }
    return text;
}

void validateHTTP(const HttpResponse &response)
{
    if (!response.isHttp)
        return;
    if (response.status >= 200 && response.status <= 299)
        return;
    throw TranslationError::http(response.status, httpErrorBodyText(response.body));
}

} // namespace velarix
