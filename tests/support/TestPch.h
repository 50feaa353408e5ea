// Precompiled once for every test program (each reuses the one built for the
// shared fixtures): the test framework and the client's common headers.
#pragma once

#include "ClientPch.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
