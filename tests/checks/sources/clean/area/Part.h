#pragma once
struct Part {};
