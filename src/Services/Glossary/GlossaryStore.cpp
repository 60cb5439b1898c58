/*
 * Runs glossary operations on a dedicated thread. The constructor moves a plain context QObject to
 * that thread, and post queues a closure to it. Each public coroutine wraps such a closure around
 * a QPromise and awaits its future. All work passes through the one context object's queue, so
 * calls on the GlossaryLookup run one after another in posting order. The destructor stops and
 * joins the thread before deleting the context.
 */
#include "Services/Glossary/GlossaryStore.h"

#include "Services/Glossary/GlossaryLog.h"
#include "Services/Glossary/GlossaryPaths.h"

#include <QCoroFuture>
#include <QFuture>
#include <QMetaObject>
#include <QPromise>

namespace velarix {

GlossaryStore::GlossaryStore(QString versionFolder)
    : m_context(new QObject)
    , m_lookup(std::make_unique<GlossaryLookup>(std::move(versionFolder)))
{
    m_thread.setObjectName(QStringLiteral("GlossaryStore"));
    // Queued calls to m_context are delivered on m_thread from here on, once start runs its event
    // loop.
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

GlossaryStore::~GlossaryStore()
{
    m_thread.quit();
    m_thread.wait();
    // Deleted only after wait returns, when the worker thread no longer runs.
    delete m_context;
}

GlossaryStore &GlossaryStore::shared()
{
    // Allocated once and never deleted, so its destructor never runs.
    static GlossaryStore *store = new GlossaryStore(defaultGlossaryVersionFolder());
    return *store;
}

void GlossaryStore::post(std::function<void(GlossaryLookup &)> work)
{
    GlossaryLookup *lookup = m_lookup.get();
    // The closure runs on the context's thread, in posting order, with the lookup captured by
    // pointer.
    QMetaObject::invokeMethod(
        m_context, [lookup, work = std::move(work)] { work(*lookup); }, Qt::QueuedConnection);
}

QCoro::Task<GlossaryMatches> GlossaryStore::matches(QStringList lines, QString source, QString target)
{
    // Shared so that both the queued closure and this coroutine keep the promise alive.
    auto promise = std::make_shared<QPromise<GlossaryMatches>>();
    const QFuture<GlossaryMatches> future = promise->future();
    promise->start();
    post([promise, lines = std::move(lines), source = std::move(source),
          target = std::move(target)](GlossaryLookup &lookup) {
        GlossaryMatches result;
        try {
            result = lookup.matches(lines, source, target);
        } catch (const std::exception &error) { // a lookup never fails: no matches instead
            qCWarning(lcGlossary) << "lookup failed:" << error.what();
            // One empty element per line keeps the result aligned with the input; for example
            // three lines give three nullopt entries.
            result.assign(std::size_t(lines.size()), std::nullopt);
        }
        promise->addResult(std::move(result));
        promise->finish();
    });
    // Suspends until the worker thread finishes the promise, then resumes with its result.
    co_return co_await future;
}

QCoro::Task<void> GlossaryStore::removeCachedTable(QString directionId)
{
    auto promise = std::make_shared<QPromise<void>>();
    const QFuture<void> future = promise->future();
    promise->start();
    post([promise, directionId = std::move(directionId)](GlossaryLookup &lookup) {
        lookup.removeCachedTable(directionId);
        promise->finish();
    });
    co_await future;
}

} // namespace velarix
