// A stand-in for the llama.cpp HTTP server, for tests. It takes the same command line, answers
// GET /health and POST /v1/chat/completions, and is steered through environment variables
// (or a JSON file of the same names, FAKE_LLAMA_CONFIG, read again before every request).
// See README.md beside this file.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

namespace {

// A connected socket pair, not a pipe: the SIGTERM handler writes a byte to end 0 and a
// QSocketNotifier in main watches end 1, which moves the shutdown work out of the handler and into
// the event loop. Both ends stay -1 while SIGTERM is ignored.
int g_signalPipe[2] = {-1, -1};
// The exit log's descriptor and its line, ready before SIGTERM can arrive: the handler records
// the signal itself, since a parent that exits right after sending it takes the server down
// with the parent-death SIGKILL before the event loop gets to run.
int g_exitLog = -1;
// Filled by main as "<pid> SIGTERM\n" before the handler is installed, so the handler only has to
// write these bytes and never formats anything.
char g_exitLine[32] = {};
// Byte count of g_exitLine, without a terminating zero.
size_t g_exitLineSize = 0;
// This server's record in FAKE_LLAMA_RUNNING_DIR, removed as soon as it is told to stop.
char g_runningRecord[4096] = {};
// Set by the handler and read by RunningServers::stopping; as a volatile sig_atomic_t, the
// handler's write is seen by code it interrupted.
volatile std::sig_atomic_t g_stopping = 0;

// Does only plain system calls on data prepared in advance. The order matters: the stopping flag
// first, then the running record, so other servers stop counting this one as soon as possible;
// then the exit log line, then the wake-up byte for the event loop.
void onSigterm(int)
{
    g_stopping = 1;
    // Empty when RunningServers::enter recorded nothing (no folder, too long a path, or a failed
    // write).
    if (g_runningRecord[0] != 0)
        ::unlink(g_runningRecord);
    // -1 when FAKE_LLAMA_EXIT_LOG is unset or the file could not be opened.
    if (g_exitLog >= 0) {
        [[maybe_unused]] const ssize_t logged = ::write(g_exitLog, g_exitLine, g_exitLineSize);
    }
    const char byte = 1;
    // The byte written here is read at the other end of the pair, where the notifier in main sees
    // it; that notifier disables itself after its first activation, so the byte is never drained.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[0], &byte, 1);
}

// Flushes after every line, so a parent reading the pipe sees each line at once, even when the
// process then ends through _exit.
void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Settings: the environment, overridden by the JSON file named in FAKE_LLAMA_CONFIG.
class Settings {
public:
    // Clears the file's values first, so a file that has been removed, cannot be opened or holds
    // no JSON object leaves only the environment in force.
    void reload()
    {
        m_file = QJsonObject();
        const QString path = qEnvironmentVariable("FAKE_LLAMA_CONFIG");
        if (path.isEmpty())
            return;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            m_file = QJsonDocument::fromJson(file.readAll()).object();
    }
    // A JSON value of the same name wins over the environment. Numbers become text through
    // QString::number(double), so 1500 gives "1500" and 2.5 gives "2.5"; true and false give "1"
    // and "0" so that flag() works on them. Null, arrays and objects fall through to the
    // environment, and a variable that is set but empty gives "" rather than the fallback.
    QString text(const char *name, const QString &fallback = {}) const
    {
        const QJsonValue value = m_file.value(QLatin1String(name));
        if (value.isString())
            return value.toString();
        if (value.isDouble())
            return QString::number(value.toDouble());
        if (value.isBool())
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : fallback;
    }
    // Any text that is not a whole number falls back: "2.5" from a JSON 2.5, or "abc", both give
    // `fallback`.
    qint64 number(const char *name, qint64 fallback) const
    {
        bool ok = false;
        const qint64 value = text(name).toLongLong(&ok);
        return ok ? value : fallback;
    }
    // True for any nonzero whole number; "yes" is not a number, so it reads as 0 and false.
    bool flag(const char *name) const { return number(name, 0) != 0; }

private:
    QJsonObject m_file;
};

// The record of running servers kept in FAKE_LLAMA_RUNNING_DIR: one file per server, named by
// its process id and holding its executable, from its start until it is told to stop. A server
// that finds another engine's server (another executable) still running and not told to stop,
// at its start or once its model has loaded, appends a line to "overlaps.log" there: two
// engines with their models loaded side by side.
class RunningServers {
public:
    // Writes the record through QSaveFile, so the file appears whole or not at all. The path goes
    // into g_runningRecord for the handler only once the commit succeeded, and the folder and
    // executable are kept even if writing fails, so check() still runs.
    void enter(const QString &folder, const QString &executable)
    {
        if (folder.isEmpty())
            return;
        m_folder = QDir(folder);
        m_executable = executable;
        const QString path = m_folder.filePath(QString::number(::getpid()));
        const QByteArray encoded = QFile::encodeName(path);
        // The memcpy below copies the path's bytes plus QByteArray's terminating zero, so the path
        // must be at most 4095 bytes long.
        if (size_t(encoded.size()) >= sizeof g_runningRecord)
            return;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(executable.toUtf8());
        if (file.commit())
            std::memcpy(g_runningRecord, encoded.constData(), size_t(encoded.size()) + 1);
    }

    // `moment` labels the log line ("start" or "loaded"). Skips everything when no folder was
    // given (the executable stays empty) or when this server has been told to stop. Each overlap
    // becomes "<own pid> <moment>: <other pid> <executable>", and all of them go to the log in one
    // append.
    void check(const char *moment) const
    {
        if (m_executable.isEmpty() || stopping())
            return;
        QByteArray found;
        const QStringList names = m_folder.entryList(QDir::Files);
        for (const QString &name : names) {
            bool ok = false;
            const qint64 pid = name.toLongLong(&ok);
            // Names that are not numbers, such as overlaps.log, are skipped, and so is this
            // server's own record.
            if (!ok || pid == ::getpid())
                continue;
            const QString recordPath = m_folder.filePath(name);
            QFile record(recordPath);
            if (!record.open(QIODevice::ReadOnly))
                continue;
            const QString executable = QString::fromUtf8(record.readAll());
            // The same executable is the same engine, so that is no overlap; nor is a process that
            // is gone, reused or already told to stop.
            if (executable == m_executable || !runsUntold(pid, executable))
                continue;
            // Read again: a server told to stop removes its record before its signal is cleared.
            if (!QFileInfo::exists(recordPath))
                continue;
            found += QByteArray::number(::getpid()) + ' ' + moment + ": " + QByteArray::number(pid) + ' ' +
                     executable.toUtf8() + '\n';
        }
        if (found.isEmpty())
            return;
        QFile log(m_folder.filePath(QStringLiteral("overlaps.log")));
        if (log.open(QIODevice::Append))
            log.write(found);
    }

private:
    // Told to stop: SIGTERM handled or waiting to be.
    static bool stopping()
    {
        // The handler has already run.
        if (g_stopping)
            return true;
        // SIGTERM sent but not yet delivered, for instance while it is blocked.
        sigset_t pending;
        sigemptyset(&pending);
        return ::sigpending(&pending) == 0 && sigismember(&pending, SIGTERM) == 1;
    }

    // The process runs (no zombie), is still the recorded server and has no SIGTERM waiting.
    static bool runsUntold(qint64 pid, const QString &executable)
    {
        // In /proc/<pid>/stat, the state letter follows the last ')' and one space, e.g. "123
        // (fake) S ..." gives 'S'. The last ')' is used because the command name itself may
        // contain ')'. A line that cannot be read this way counts as 'X', which means gone.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray statLine = stat.readAll();
        const qsizetype close = statLine.lastIndexOf(')');
        const char state = close >= 0 && close + 2 < statLine.size() ? statLine.at(close + 2) : 'X';
        if (state == 'Z' || state == 'X')
            return false;
        // The first NUL-separated field of cmdline is argv[0]; it has to equal the recorded
        // executable, so a pid now used by some other program does not count.
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly) || cmdline.readAll().split('\0').value(0) != executable.toUtf8())
            return false;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        // SigPnd and ShdPnd are hex masks with bit n-1 set for signal n; for SIGTERM, 15 on Linux,
        // that is bit 14 (0x4000). mid(7) skips the seven characters of either tag.
        const quint64 term = quint64(1) << (SIGTERM - 1);
        for (const QByteArray &line : status.readAll().split('\n')) {
            if ((line.startsWith("SigPnd:") || line.startsWith("ShdPnd:")) &&
                (line.mid(7).trimmed().toULongLong(nullptr, 16) & term))
                return false;
        }
        return true;
    }

    QDir m_folder;
    QString m_executable;
};

// Defaults stand for any flag absent from the command line.
struct Options {
    QString model;
    QString host = QStringLiteral("127.0.0.1");
    int port = 8080;
    int gpuLayers = 0;
    int context = 4096;
    // main keeps this at least 1 when parsing -np.
    int slotCount = 1;
    QString apiKey;
};

// One parsed HTTP request; the body holds exactly Content-Length bytes.
struct Request {
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
};

// Tokens as this fake counts them: one per 4 bytes of UTF-8, rounded up.
qint64 tokenCount(const QByteArray &utf8)
{
    // Rounded up: 0 bytes give 0 tokens, 5 bytes give 2.
    return (utf8.size() + 3) / 4;
}

// The first `tokens` tokens of the text, cut at a character boundary.
QByteArray firstTokens(const QByteArray &utf8, qint64 tokens)
{
    // Steps back over UTF-8 continuation bytes (10xxxxxx). For "abcé" (5 bytes) and 1 token, the
    // cut at 4 would fall on é's second byte, so it moves back to 3 and gives "abc".
    qsizetype end = qMin<qsizetype>(utf8.size(), tokens * 4);
    while (end > 0 && end < utf8.size() && (uchar(utf8.at(end)) & 0xC0) == 0x80)
        --end;
    return utf8.left(end);
}

// Serves /health and the chat endpoint. Chat requests are queued and at most slotCount of them are
// answered at once, each after a configurable delay.
class FakeServer : public QObject {
public:
    // The health delay is measured from here.
    FakeServer(Options options, Settings *settings, const RunningServers *running)
        : m_options(std::move(options))
        , m_settings(settings)
        , m_running(running)
    {
        m_started.start();
    }

    // Connected before listen() so that no early connection is missed. Each socket's data goes to
    // onReadyRead, and the socket deletes itself on disconnect. Returns false when the address
    // cannot be bound.
    bool listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress(m_options.host), quint16(m_options.port));
    }

private:
    // Uses the settings as last reloaded. A negative delay means the model never loads; with 2000,
    // requests get 503 for the first two seconds.
    bool isLoaded() const
    {
        const qint64 delay = m_settings->number("FAKE_LLAMA_HEALTH_DELAY_MS", 0);
        return delay >= 0 && m_started.elapsed() >= delay;
    }

    // Buffers each socket's bytes and handles every complete request in them, so several pipelined
    // requests in one read are all handled. When the headers or the body are incomplete, it
    // returns and keeps the rest for the next readyRead.
    void onReadyRead(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        while (true) {
            const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            Request request;
            // Splitting on '\n' leaves '\r' at line ends; the trimming here and in the header loop
            // drops it.
            const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
            }
            // No Content-Length, or one that is not a number, means an empty body.
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // headerEnd + 4 skips the blank line "\r\n\r\n" that ends the headers.
            if (buffer.size() < headerEnd + 4 + length)
                return;
            request.body = buffer.mid(headerEnd + 4, length);
            buffer.remove(0, headerEnd + 4 + length);
            handle(socket, request);
        }
    }

    // Takes a QPointer because replies are sent from timers: if the client disconnected meanwhile,
    // the socket is gone and nothing is written. A status missing from the table gets the reason
    // "Status".
    void respond(QPointer<QTcpSocket> socket, int status, const QByteArray &body)
    {
        if (!socket)
            return;
        static const QHash<int, QByteArray> reasons = {{200, "OK"}, {400, "Bad Request"}, {401, "Unauthorized"},
                                                       {404, "Not Found"}, {500, "Internal Server Error"},
                                                       {503, "Service Unavailable"}};
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasons.value(status, "Status") + "\r\n";
        head += "Content-Type: application/json; charset=utf-8\r\n";
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        head += "Connection: keep-alive\r\n\r\n";
        socket->write(head + body);
    }

    // Compact JSON of the form {"error":{"code":…,"message":…,"type":…}}.
    static QByteArray errorBody(int code, const QString &message, const QString &type)
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code},
                                                                               {QStringLiteral("message"), message},
                                                                               {QStringLiteral("type"), type}}}})
            .toJson(QJsonDocument::Compact);
    }

    // The query string is ignored. /health answers any method, and so does every 404 path.
    void handle(QTcpSocket *socket, const Request &request)
    {
        const QByteArray path = request.path.split('?').value(0);
        if (path == "/health") {
            m_settings->reload();
            const qint64 answerDelay = m_settings->number("FAKE_LLAMA_HEALTH_ANSWER_DELAY_MS", 0);
            // Reloads the settings for every health request; a negative answer delay counts as 0.
            // Whether the model is loaded is judged when the answer is sent, not when the request
            // came in.
            QTimer::singleShot(int(qMax<qint64>(answerDelay, 0)), this, [this, socket = QPointer<QTcpSocket>(socket)] {
                if (isLoaded()) {
                    // The overlap check at "loaded" runs once per process, on the first health
                    // answer that reports loaded.
                    if (!m_loadedChecked) {
                        m_loadedChecked = true;
                        m_running->check("loaded");
                    }
                    respond(socket, 200, R"({"status":"ok"})");
                } else {
                    respond(socket, 503,
                            errorBody(503, QStringLiteral("Loading model"), QStringLiteral("unavailable_error")));
                }
            });
            return;
        }
        if (path == "/v1/chat/completions" && request.method == "POST") {
            // An empty key turns authentication off.
            if (!m_options.apiKey.isEmpty() &&
                request.headers.value("authorization") != "Bearer " + m_options.apiKey.toUtf8()) {
                respond(socket, 401, errorBody(401, QStringLiteral("Invalid API Key"), QStringLiteral("authentication_error")));
                return;
            }
            // Requests rejected here take no slot and no request index.
            if (!isLoaded()) {
                respond(socket, 503, errorBody(503, QStringLiteral("Loading model"), QStringLiteral("unavailable_error")));
                return;
            }
            m_queue.push_back({QPointer<QTcpSocket>(socket), request});
            pumpQueue();
            return;
        }
        respond(socket, 404, errorBody(404, QStringLiteral("File Not Found"), QStringLiteral("not_found_error")));
    }

    // Starts queued requests in arrival order while slots are free. Each one holds its slot until
    // its timer fires; the reply then frees the slot and calls this again to start the next. With
    // one slot, a 1000 ms delay and two requests, the second starts at 1 s and is answered at 2 s.
    void pumpQueue()
    {
        while (m_busySlots < m_options.slotCount && !m_queue.empty()) {
            auto [socket, request] = m_queue.front();
            m_queue.pop_front();
            ++m_busySlots;
            // Reloaded when each request starts, so the delay and the reply mode are those in
            // force then.
            m_settings->reload();
            const int index = m_requestIndex++;
            // Logged after the slot is taken, so in_flight counts this request too: 1 when it runs
            // alone.
            logRequest(request, index);
            const qint64 delay = m_settings->number("FAKE_LLAMA_DELAY_MS", 0);
            QTimer::singleShot(int(delay), this, [this, socket, request, index] {
                int status = 200;
                const QByteArray body = chatReply(request, index, &status);
                respond(socket, status, body);
                --m_busySlots;
                pumpQueue();
            });
        }
    }

    // One compact JSON line per started request; a body that is not a JSON object is logged as {}.
    void logRequest(const Request &request, int index)
    {
        const QString path = m_settings->text("FAKE_LLAMA_REQUEST_LOG");
        if (path.isEmpty())
            return;
        QFile file(path);
        if (!file.open(QIODevice::Append))
            return;
        QJsonObject entry{{QStringLiteral("index"), index},
                          {QStringLiteral("in_flight"), m_busySlots},
                          {QStringLiteral("authorization"), QString::fromUtf8(request.headers.value("authorization"))},
                          {QStringLiteral("body"), QJsonDocument::fromJson(request.body).object()}};
        file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    }

    // The text of the last user message, or from its last FAKE_LLAMA_ECHO_MARKER on.
    QString inputText(const QJsonArray &messages) const
    {
        // The last user message wins; content that is not a string counts as empty. With the
        // marker "###", "ctx ### hi" gives " hi", leading space kept.
        QString text;
        for (const QJsonValue &message : messages) {
            if (message.toObject().value(QStringLiteral("role")).toString() == QLatin1String("user"))
                text = message.toObject().value(QStringLiteral("content")).toString();
        }
        const QString marker = m_settings->text("FAKE_LLAMA_ECHO_MARKER");
        if (!marker.isEmpty()) {
            const qsizetype at = text.lastIndexOf(marker);
            if (at >= 0)
                text = text.mid(at + marker.size());
        }
        return text;
    }

    QString echoReply(const QString &input) const
    {
        // A prefix set but empty in the environment gives no prefix at all, because the setting is
        // set.
        const QString prefix = m_settings->text("FAKE_LLAMA_ECHO_PREFIX", QStringLiteral("[T] "));
        const bool upper = m_settings->text("FAKE_LLAMA_ECHO_TRANSFORM") == QLatin1String("upper");
        QStringList out;
        // Blank lines are dropped; with the default prefix, "a\n\nb" gives "[T] a\n[T] b".
        for (const QString &line : input.split(QLatin1Char('\n'))) {
            if (line.trimmed().isEmpty())
                continue;
            out << prefix + (upper ? line.toUpper() : line);
        }
        return out.join(QLatin1Char('\n'));
    }

    // Each line, trimmed, is looked up in the map file's object. Lines with no string value are
    // dropped, so a missing map file gives empty content.
    QString mapReply(const QString &input) const
    {
        QFile file(m_settings->text("FAKE_LLAMA_MAP_FILE"));
        QJsonObject map;
        if (file.open(QIODevice::ReadOnly))
            map = QJsonDocument::fromJson(file.readAll()).object();
        QStringList out;
        for (const QString &line : input.split(QLatin1Char('\n'))) {
            const QJsonValue value = map.value(line.trimmed());
            if (value.isString())
                out << value.toString();
        }
        return out.join(QLatin1Char('\n'));
    }

    // The order of steps matters: script raw_body and "status" mode answer before the context
    // check, so they are never rejected for size. Then the prompt is checked against the slot's
    // context, the content is chosen by mode, and it is cut to what is left.
    QByteArray chatReply(const Request &request, int index, int *status)
    {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QJsonArray messages = body.value(QStringLiteral("messages")).toArray();
        const QString mode = m_settings->text("FAKE_LLAMA_REPLY_MODE", QStringLiteral("echo"));

        QJsonObject scripted;
        if (mode == QLatin1String("script")) {
            QFile file(m_settings->text("FAKE_LLAMA_SCRIPT_FILE"));
            QJsonArray steps;
            if (file.open(QIODevice::ReadOnly))
                steps = QJsonDocument::fromJson(file.readAll()).array();
            if (!steps.isEmpty())
                scripted = steps.at(qMin<qsizetype>(index, steps.size() - 1)).toObject();
            // raw_body is sent as it stands, with the step's status (200 if none is given).
            if (scripted.contains(QStringLiteral("raw_body"))) {
                *status = scripted.value(QStringLiteral("status")).toInt(200);
                return scripted.value(QStringLiteral("raw_body")).toString().toUtf8();
            }
        }
        if (mode == QLatin1String("status")) {
            *status = int(m_settings->number("FAKE_LLAMA_REPLY_STATUS", 500));
            return m_settings->text("FAKE_LLAMA_REPLY_BODY").toUtf8();
        }

        // The slot's context: -c divided among the -np slots.
        qint64 promptTokens = 0;
        // Each message costs 4 tokens plus its content: a 10-byte system message (3) and an 8-byte
        // user message (2) give 4+3+4+2 = 13.
        for (const QJsonValue &message : messages)
            promptTokens += 4 + tokenCount(message.toObject().value(QStringLiteral("content")).toString().toUtf8());
        // -c 4096 with -np 4 gives 1024 tokens per slot.
        const qint64 slotContext = m_options.context / qMax(1, m_options.slotCount);
        if (promptTokens > slotContext) {
            *status = 400;
            QJsonObject error{{QStringLiteral("code"), 400},
                              {QStringLiteral("message"),
                               QStringLiteral("request (%1 tokens) exceeds the available context size (%2 tokens), "
                                              "try increasing it")
                                   .arg(promptTokens)
                                   .arg(slotContext)},
                              {QStringLiteral("type"), QStringLiteral("exceed_context_size_error")},
                              {QStringLiteral("n_prompt_tokens"), promptTokens},
                              {QStringLiteral("n_ctx"), slotContext}};
            return QJsonDocument(QJsonObject{{QStringLiteral("error"), error}}).toJson(QJsonDocument::Compact);
        }

        const QString input = inputText(messages);
        QString content;
        QString reasoning;
        // Any other mode, "echo" included, echoes.
        if (mode == QLatin1String("script")) {
            *status = scripted.value(QStringLiteral("status")).toInt(200);
            content = scripted.value(QStringLiteral("content")).toString();
            reasoning = scripted.value(QStringLiteral("reasoning_content")).toString();
        } else if (mode == QLatin1String("map")) {
            content = mapReply(input);
        } else if (mode == QLatin1String("fixed")) {
            content = m_settings->text("FAKE_LLAMA_REPLY_TEXT");
        } else if (mode == QLatin1String("reasoning")) {
            reasoning = echoReply(input);
        } else {
            content = echoReply(input);
        }

        // What the slot has left after the prompt bounds the reply, as does max_tokens.
        qint64 allowed = slotContext - promptTokens;
        // Only a numeric max_tokens limits the reply.
        const QJsonValue maxTokens = body.value(QStringLiteral("max_tokens"));
        if (maxTokens.isDouble())
            allowed = qMin<qint64>(allowed, qint64(maxTokens.toDouble()));
        QByteArray contentBytes = content.toUtf8();
        QString finish = QStringLiteral("stop");
        // Only the content is cut; reasoning is not. With 2 tokens allowed, "hello world" (11
        // bytes, 3 tokens) becomes "hello wo" with finish "length".
        if (tokenCount(contentBytes) > allowed) {
            contentBytes = firstTokens(contentBytes, allowed);
            finish = QStringLiteral("length");
        }
        // A script step's finish_reason overrides whatever the cut decided.
        if (scripted.contains(QStringLiteral("finish_reason")))
            finish = scripted.value(QStringLiteral("finish_reason")).toString();

        QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                            {QStringLiteral("content"), QString::fromUtf8(contentBytes)}};
        if (!reasoning.isEmpty())
            message.insert(QStringLiteral("reasoning_content"), reasoning);
        // Completion tokens count the reasoning as well as the content.
        const qint64 completionTokens = tokenCount(contentBytes) + tokenCount(reasoning.toUtf8());
        // The id carries the request index; the model field echoes the request's own.
        QJsonObject reply{
            {QStringLiteral("id"), QStringLiteral("chatcmpl-fake-%1").arg(index)},
            {QStringLiteral("object"), QStringLiteral("chat.completion")},
            {QStringLiteral("created"), 1700000000},
            {QStringLiteral("model"), body.value(QStringLiteral("model")).toString()},
            {QStringLiteral("choices"),
             QJsonArray{QJsonObject{{QStringLiteral("index"), 0},
                                    {QStringLiteral("finish_reason"), finish},
                                    {QStringLiteral("message"), message}}}},
            {QStringLiteral("usage"), QJsonObject{{QStringLiteral("prompt_tokens"), promptTokens},
                                                  {QStringLiteral("completion_tokens"), completionTokens},
                                                  {QStringLiteral("total_tokens"), promptTokens + completionTokens}}}};
        return QJsonDocument(reply).toJson(QJsonDocument::Compact);
    }

    Options m_options;
    // Shared with main; handle() and pumpQueue() reload it.
    Settings *m_settings;
    // Only read, for the overlap check at "loaded".
    const RunningServers *m_running;
    bool m_loadedChecked = false;
    QTcpServer m_server;
    QElapsedTimer m_started;
    // Partial request bytes per socket, kept between reads.
    QHash<QTcpSocket *, QByteArray> m_buffers;
    // Queued requests keep a QPointer, so a client gone before its turn is skipped by respond().
    std::deque<std::pair<QPointer<QTcpSocket>, Request>> m_queue;
    // Requests started and not yet answered; pumpQueue keeps it at most slotCount.
    int m_busySlots = 0;
    // Counts started requests from 0; it selects the script step and appears in the log and in the
    // reply id.
    int m_requestIndex = 0;
};

// Records the argv, the working directory, the pid and the two environment variables, only those
// that are set, replacing the file in one step through QSaveFile.
void writeRecord(const QString &path, const QStringList &arguments)
{
    QJsonObject environment;
    for (const char *name : {"LLAMA_API_KEY", "LD_LIBRARY_PATH"}) {
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QLatin1String(name), qEnvironmentVariable(name));
    }
    const QJsonObject record{{QStringLiteral("argv"), QJsonArray::fromStringList(arguments)},
                             {QStringLiteral("cwd"), QDir::currentPath()},
                             {QStringLiteral("pid"), qint64(::getpid())},
                             {QStringLiteral("env"), environment}};
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(record).toJson());
        file.commit();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Settings settings;
    settings.reload();

    const QStringList arguments = app.arguments();
    Options options;
    // Unknown arguments are skipped. A flag given last reads an empty value, so a final "--port"
    // sets port 0.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        const QString next = arguments.value(i + 1);
        if (a == QLatin1String("-m")) { options.model = next; ++i; }
        else if (a == QLatin1String("--host")) { options.host = next; ++i; }
        else if (a == QLatin1String("--port")) { options.port = next.toInt(); ++i; }
        else if (a == QLatin1String("-ngl")) { options.gpuLayers = next.toInt(); ++i; }
        else if (a == QLatin1String("-c")) { options.context = next.toInt(); ++i; }
        else if (a == QLatin1String("-np")) { options.slotCount = qMax(1, next.toInt()); ++i; }
        else if (a == QLatin1String("--api-key")) { options.apiKey = next; ++i; }
    }
    // The environment supplies the key only when --api-key gave none.
    if (options.apiKey.isEmpty())
        options.apiKey = qEnvironmentVariable("LLAMA_API_KEY");

    const QString record = settings.text("FAKE_LLAMA_RECORD");
    if (!record.isEmpty())
        writeRecord(record, arguments);
    RunningServers running;
    // argv[0] is this server's identity; other servers compare it with the first field of
    // /proc/<pid>/cmdline.
    running.enter(settings.text("FAKE_LLAMA_RUNNING_DIR"), QString::fromLocal8Bit(argv[0]));
    // Runs before the model checks below, so a server that then fails to load is still checked.
    running.check("start");
    const QString launchLog = settings.text("FAKE_LLAMA_LAUNCH_LOG");
    if (!launchLog.isEmpty()) {
        QFile file(launchLog);
        if (file.open(QIODevice::Append))
            file.write(QByteArray::number(::getpid()) + " -ngl " + QByteArray::number(options.gpuLayers) + " --port " +
                       QByteArray::number(options.port) + '\n');
    }

    // With SIGTERM ignored, no socket pair or notifier is made and the exit log is never opened.
    if (settings.flag("FAKE_LLAMA_IGNORE_SIGTERM")) {
        std::signal(SIGTERM, SIG_IGN);
    } else {
        // Like the real server: SIGTERM ends it with exit code 0.
        ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe);
        auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &app);
        const QString exitLog = settings.text("FAKE_LLAMA_EXIT_LOG");
        if (!exitLog.isEmpty()) {
            // O_APPEND keeps lines from several servers sharing one log from overwriting each
            // other; the descriptor stays open for the handler until the process ends.
            g_exitLog = ::open(QFile::encodeName(exitLog).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            const QByteArray line = QByteArray::number(::getpid()) + " SIGTERM\n";
            g_exitLineSize = size_t(line.size());
            std::memcpy(g_exitLine, line.constData(), g_exitLineSize);
        }
        // Shutting down takes FAKE_LLAMA_SHUTDOWN_DELAY_MS; the exit log's "<pid> ended" line
        // is written on the way out, so only a server that ended by itself has it.
        const int shutdownDelay = int(settings.number("FAKE_LLAMA_SHUTDOWN_DELAY_MS", 0));
        // Runs in the event loop once the handler's byte arrives. It disables the notifier first,
        // since the byte stays unread and would otherwise fire it again, then exits with code 0
        // after the shutdown delay.
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier, shutdownDelay] {
            notifier->setEnabled(false);
            say("srv    operator(): received SIGTERM, shutting down");
            QTimer::singleShot(shutdownDelay, [] {
                if (g_exitLog >= 0) {
                    const QByteArray line = QByteArray::number(::getpid()) + " ended\n";
                    [[maybe_unused]] const ssize_t logged = ::write(g_exitLog, line.constData(), size_t(line.size()));
                }
                QCoreApplication::exit(0);
            });
        });
        std::signal(SIGTERM, onSigterm);
    }

    // Quiet mode drops only the banner and the load line; failures and the listening line are
    // still printed.
    if (!settings.flag("FAKE_LLAMA_QUIET"))
        say("build: 10437 (fake) with a stand-in for tests");
    const QString output = settings.text("FAKE_LLAMA_OUTPUT");
    if (!output.isEmpty()) {
        const QByteArray bytes = output.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }

    // After the delay (50 ms by default) it prints the message, if there is one, and ends with
    // code 1 through _exit, skipping destructors; main returns into app.exec() so that the timer
    // can fire.
    const int dieDelay = int(settings.number("FAKE_LLAMA_DIE_DELAY_MS", 50));
    auto dieLater = [dieDelay](QByteArray message) {
        QTimer::singleShot(dieDelay, [message] {
            if (!message.isEmpty())
                say(message);
            std::fflush(stdout);
            ::_exit(1);
        });
    };

    // The real server names the model file it loads before anything can fail.
    if (!settings.flag("FAKE_LLAMA_QUIET"))
        say("srv    load_model: loading model '" + options.model.toUtf8() + "'");
    // A model file that cannot be opened, as the real server reports it: the system's reason
    // in parentheses, then the loader giving up. FAKE_LLAMA_OPEN_ERROR stands in for a reason
    // that a test running as root cannot provoke (an unreadable file).
    const QString openError = !QFileInfo(options.model).isFile() ? QStringLiteral("No such file or directory")
                                                                  : settings.text("FAKE_LLAMA_OPEN_ERROR");
    // A missing model file always gives "No such file or directory"; for an existing file,
    // FAKE_LLAMA_OPEN_ERROR supplies the reason, and left empty it lets loading go on.
    if (!openError.isEmpty()) {
        say("gguf_init_from_file: failed to open GGUF file '" + options.model.toUtf8() + "' (" + openError.toUtf8() + ")");
        say("llama_model_load: error loading model: llama_model_loader: failed to load model from " +
            options.model.toUtf8());
        say("llama_model_load_from_file_impl: failed to load model");
        dieLater("main: exiting due to model loading error");
        return app.exec();
    }
    // Like the real server, a model file that does not start with the GGUF magic is refused.
    {
        QFile model(options.model);
        // A file that cannot be opened, or is shorter than 4 bytes, yields fewer bytes and fails
        // the comparison.
        QByteArray magic = model.open(QIODevice::ReadOnly) ? model.read(4) : QByteArray();
        if (magic != "GGUF") {
            for (char &c : magic) {
                if (uchar(c) < 0x20 || uchar(c) > 0x7e)
                    c = '?';
            }
            say("gguf_init_from_reader: invalid magic characters: '" + magic + "', expected 'GGUF'");
            say("llama_model_load: error loading model: llama_model_loader: failed to load model from " +
                options.model.toUtf8());
            say("llama_model_load_from_file_impl: failed to load model");
            dieLater("main: exiting due to model loading error");
            return app.exec();
        }
    }
    // With FAKE_LLAMA_DIE_MESSAGE empty, the process exits without printing anything more.
    if (settings.flag("FAKE_LLAMA_DIE_AT_START")) {
        dieLater(settings.text("FAKE_LLAMA_DIE_MESSAGE").toUtf8());
        return app.exec();
    }
    // Only fails when -ngl asked for GPU layers.
    if (options.gpuLayers != 0 && settings.flag("FAKE_LLAMA_GPU_FAILS")) {
        dieLater("ggml_backend: GPU device lost while loading the model");
        return app.exec();
    }
    // The process stays alive and prints no listening line, answering no request; SIGTERM still
    // ends it.
    if (settings.flag("FAKE_LLAMA_NEVER_LISTEN"))
        return app.exec();

    // Declared after settings and running, so it is destroyed before them.
    FakeServer server(options, &settings, &running);
    // A failed bind ends the process at once with code 1, without the die delay.
    if (!server.listen()) {
        say("couldn't bind HTTP server socket, hostname: " + options.host.toUtf8() +
            ", port: " + QByteArray::number(options.port));
        std::fflush(stdout);
        return 1;
    }
    // Printed only once the socket is bound, so a reader of stdout can connect as soon as it sees
    // this line.
    say("main: server is listening on http://" + options.host.toUtf8() + ':' + QByteArray::number(options.port));
    return app.exec();
}
