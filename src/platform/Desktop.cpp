/*
 * Stores the activation policy and signals only actual changes.
 */
#include "platform/Desktop.h"

namespace velarix {

void Desktop::setActivationPolicy(ActivationPolicy policy)
{
    if (policy == m_policy)
        return;
    m_policy = policy;
    Q_EMIT activationPolicyChanged(policy);
}

} // namespace velarix
