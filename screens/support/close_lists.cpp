#include "screens/support/close_lists.h"

#include "platform/screen_registry.h"

namespace pyrelle::closes {

void CloseAll(const QStringList& list) { screens::CloseEach(list); }

void CloseSelfThen(const QString& self, const QStringList& list)
{
    QStringList order { self };
    for (const QString& name : list) {
        if (name != self)
            order << name;
    }
    screens::CloseEach(order);
}

} // namespace pyrelle::closes
