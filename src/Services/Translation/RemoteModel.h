#pragma once

#include <QHashFunctions>
#include <QString>

namespace velarix {

// One model a provider offers to the user's key: the id to store as the model setting and
// the label the model list shows.
struct RemoteModel final {
    QString apiID;
    QString label;

    bool operator==(const RemoteModel &) const = default;
};

inline size_t qHash(const RemoteModel &model, size_t seed = 0) noexcept
{
    return qHashMulti(seed, model.apiID, model.label);
}

} // namespace velarix
