#include "Services/Offline/ServerFailureCause.h"

#include <QChar>
#include <QRegularExpression>
#include <QStringList>

namespace velarix {

namespace {

// Words of a line that reports a failure.
const QRegularExpression &failureWords()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(\b(error|errors|fail|failed|failure|invalid|unable|cannot|can't|couldn't|could not|)"
                       R"(not within|out of memory|lost|abort|aborted|corrupt|corrupted|unsupported)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Words that name a GPU or a GPU back end of llama.cpp.
const QRegularExpression &gpuWords()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(\b(gpu|vram|cuda\w*|vulkan|metal|rocm|hip|sycl|opencl)\b|ggml_(cuda|vulkan|metal|hip|sycl|opencl))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Words of llama.cpp's GGUF reader or model loader finding the model file malformed: damaged,
// cut short or not a model at all. A model that does not fit in memory, a back end that
// fails, or a file that cannot be opened says none of them.
const QRegularExpression &modelFileWords()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(\bgguf_\w+|\binvalid magic\b|\bcorrupt(ed)?\b|\bnot within the file bounds\b|\btruncated\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The loader's closing words after any failure to read the model, whatever its cause: they
// point at the file only when nothing says that the file could not be opened.
const QRegularExpression &loaderGaveUpWords()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\bllama_model_loader\b.*\bfailed to load model\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A file that could not be opened: "failed to open GGUF file '…' (Permission denied)". The
// system's reason, in parentheses at the end, is captured.
const QRegularExpression &openFailureWords()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(\b(failed to open|couldn't open|could not open|cannot open|unable to open)\b)"
                       R"((?:.*\(([^()]{1,80})\)\s*$)?)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// llama.cpp's time stamp and level in front of a line: "0.00.123.456 E ".
const QRegularExpression &timeStamp()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\d+\.\d+\.\d+\.\d+\s+[A-Z]\s+)"));
    return pattern;
}

// A quoted text that holds a path: '/home/user/model.gguf' or "models/x.gguf". The quote
// that opens it follows no letter, and the one that closes it is followed by none, so the
// apostrophe of "can't" or "couldn't" never opens one.
const QRegularExpression &quotedPath()
{
    static const QRegularExpression pattern(QStringLiteral(R"((?<!\w)'[^'\n]*/[^'\n]*'(?!\w)|"[^"\n]*/[^"\n]*")"));
    return pattern;
}

// An unquoted word that holds a path separator.
const QRegularExpression &pathWord()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\S*/\S*)"));
    return pattern;
}

// The line with the paths it quotes blanked out: what is left is the server's own message.
QString serversOwnWords(QString line, const QStringList &knownPaths)
{
    for (const QString &path : knownPaths) {
        if (!path.isEmpty())
            line.replace(path, QStringLiteral(" "));
    }
    line.replace(quotedPath(), QStringLiteral(" "));
    line.replace(pathWord(), QStringLiteral(" "));
    return line;
}

QString shortened(QString line)
{
    line.remove(timeStamp());
    line = line.trimmed();
    if (line.size() <= ServerFailureCause::kMaxLineLength)
        return line;
    qsizetype cut = ServerFailureCause::kMaxLineLength;
    if (line.at(cut - 1).isHighSurrogate())
        --cut;
    return line.left(cut) + QChar(0x2026);
}

} // namespace

ServerFailureCause ServerFailureCause::fromLog(const QString &log, const QStringList &knownPaths)
{
    ServerFailureCause cause;
    bool loaderGaveUp = false;
    QString lastLine;
    const QStringList lines = log.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        lastLine = line;
        const QString ownWords = serversOwnWords(line, knownPaths);
        if (!failureWords().match(ownWords).hasMatch())
            continue;
        if (cause.line.isEmpty())
            cause.line = shortened(line);
        if (gpuWords().match(ownWords).hasMatch())
            cause.pointsAtGpu = true;
        if (const QRegularExpressionMatch notOpened = openFailureWords().match(ownWords); notOpened.hasMatch()) {
            cause.modelNotOpened = true;
            if (cause.openFailure.isEmpty())
                cause.openFailure = notOpened.captured(2).trimmed();
        } else if (modelFileWords().match(ownWords).hasMatch()) {
            cause.pointsAtModelFile = true;
        } else if (loaderGaveUpWords().match(ownWords).hasMatch()) {
            loaderGaveUp = true;
        }
    }
    if (loaderGaveUp && !cause.modelNotOpened)
        cause.pointsAtModelFile = true;
    // A GPU that fails while it takes the model in is no fault of the file.
    if (cause.pointsAtGpu)
        cause.pointsAtModelFile = false;
    if (cause.line.isEmpty())
        cause.line = shortened(lastLine);
    return cause;
}

} // namespace velarix
