#include "platform/Schema.h"

using namespace Qt::StringLiterals;

namespace platform {

// The upgrade steps of the embedded database, oldest first. A new step goes
// at the end with the next number; a step that has shipped is never changed,
// renumbered or removed, since files out there already carry its number.
const QList<UpgradeStep>& upgradeSteps()
{
    static const QList<UpgradeStep> steps = {
        // Files made before versions were kept can come from any earlier
        // script: every table is brought to today's definition.
        {1, u"按当前表结构重建旧表"_s, rebuildChangedTablesFromScript},
    };
    return steps;
}

} // namespace platform
