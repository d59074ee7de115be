// Which kind of platform the program was built for, for the few rules that differ by platform.
#pragma once

namespace framework {

enum class HostPlatform { DESKTOP, WEB, ANDROID };

constexpr HostPlatform host_platform() {
#if defined(__EMSCRIPTEN__)
  return HostPlatform::WEB;
#elif defined(__ANDROID__)
  return HostPlatform::ANDROID;
#else
  return HostPlatform::DESKTOP;
#endif
}

}  // namespace framework
