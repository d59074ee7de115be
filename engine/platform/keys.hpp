// Key codes now live with the input layer; this name stays for code that still includes it here.
#pragma once

#include "engine/input/keys.hpp"
