// The kit's own version. The build reads it from here for its package files
// (CMake package config and pkg-config), so this is the one place to change.
#pragma once

#define ZXLKIT_VERSION_MAJOR 3
#define ZXLKIT_VERSION_MINOR 8
#define ZXLKIT_VERSION_PATCH 8
#define ZXLKIT_VERSION_TWEAK 0
#define ZXLKIT_VERSION_TEXT "3.8.8.0"
