#pragma once

#include "documents/shared/DeskState.h"

#include <QString>

namespace documents {

// The lists an answer refreshes, by the kind of the list it came from.
enum class RefreshAfterAnswer { Notices, Announcements, InMemory, Search, None };
RefreshAfterAnswer refreshFor(const QString& listKind);

} // namespace documents
