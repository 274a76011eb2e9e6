/*
 * Turns a body count into capacities for the solver's inherited pools.
 */
#include "engine/physics/ReservedSolver.h"

namespace engine {

void ReservedSolver::Reserve(std::size_t bodies) {
    const int n = static_cast<int>(bodies + 1);
    // Ten bodies give 41 contacts and, at two friction rows each, 82 rows.
    const int contacts = static_cast<int>(bodies * kContactsPerBody + 1);
    m_tmpSolverBodyPool.reserve(n);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(2 * contacts);
}

}  // namespace engine
