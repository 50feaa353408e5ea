// The application object's header names no folder; its source does.
#pragma once
