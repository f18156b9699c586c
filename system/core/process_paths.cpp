/*
 * Rewrites the path spellings that Windows uses for processes, drivers and services into ordinary
 * paths, and tests one against a short list of system programs. It is text work alone, so no file,
 * drive or registry key is looked at. The functions share no state: what differs between machines
 * comes in as the drive map, the Windows folder or the System folder. Each can be called alone and
 * in any order.
 */
#include "system/core/process_paths.h"

namespace delmo::sys {
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::u16string DevicePathToDosPath(std::u16string_view path, const DriveMap& drives) {
  if (path.starts_with(u"\\??\\") || path.starts_with(u"\\\\?\\")) {
    path.remove_prefix(4);
    // "\\?\UNC\srv\share" becomes "\\srv\share". It returns before the device loop because a
    // network path has no drive letter to find.
    if (StartsWithNoCase(path, u"UNC\\")) return u"\\\\" + std::u16string(path.substr(4));
  }
  for (std::size_t letter = 0; letter < drives.devices.size(); ++letter) {
    const std::u16string& device = drives.devices[letter];
    // An empty name is a prefix of every path, so without this test an unused letter would claim
    // them all.
    if (device.empty() || !StartsWithNoCase(path, device)) continue;
    // "\Device\HarddiskVolume1" must not claim "\Device\HarddiskVolume10\...".
    if (path.size() > device.size() && path[device.size()] != u'\\') continue;
    std::u16string dos(1, static_cast<char16_t>(u'A' + letter));
    dos += u':';
    // The kept text starts at the "\" after the device name: if C is "\Device\HarddiskVolume1",
    // then "\Device\HarddiskVolume1\a.exe" gives "C:\a.exe".
    dos += path.substr(device.size());
    return dos;
  }
  return std::u16string(path);
}

std::u16string ExpandSystemRootPath(std::u16string_view path, std::u16string_view windir) {
  // The prefix has 12 characters but only 11 are cut, which leaves its last "\" to join the rest
  // to windir.
  if (StartsWithNoCase(path, u"\\SYSTEMROOT\\"))
    return std::u16string(windir) + std::u16string(path.substr(11));
  if (StartsWithNoCase(path, u"SYSTEM32"))
    return std::u16string(windir) + u"\\" + std::u16string(path);
  return std::u16string(path);
}

std::u16string ServiceImagePath(std::u16string_view binary_path_name) {
  std::u16string p;
  // The prefix is dropped wherever it stands, so one behind an opening quote goes too.
  for (std::size_t i = 0; i < binary_path_name.size();) {
    if (binary_path_name.substr(i, 4) == u"\\??\\") {
      i += 4;
    } else {
      p += binary_path_name[i++];
    }
  }
  if (!p.empty() && p[0] == u'"') {
    std::size_t close = p.find(u'"', 1);
    // A missing closing quote takes everything after the opening one.
    return p.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1);
  }
  std::size_t space = p.find(u' ');
  if (space == std::u16string::npos) return p;
  // A three-letter extension right before the first space ends the file name there; a path
  // with spaces that ends in one is taken whole. Too short a text has no dot at either place.
  if (space >= 4 && p[space - 4] == u'.') return p.substr(0, space);
  // In "C:\My Apps\run.exe" the first space is at 5 and no dot is at 1, but the text ends in
  // ".exe", so it is returned whole.
  if (p.size() >= 4 && p[p.size() - 4] == u'.') return p;
  // Without an extension at either place the first space ends the name: "C:\bin\tool -k net" gives
  // "C:\bin\tool".
  return p.substr(0, space);
}

bool IsCriticalSystemProcessPath(std::u16string_view path, std::u16string_view system_dir) {
  static constexpr std::u16string_view kNames[] = {u"csrss.exe",    u"winlogon.exe",
                                                   u"smss.exe",     u"services.exe",
                                                   u"lsass.exe",    u"wininit.exe"};
  while (!system_dir.empty() && system_dir.back() == u'\\') system_dir.remove_suffix(1);
  if (system_dir.empty() || !StartsWithNoCase(path, system_dir)) return false;
  std::u16string_view rest = path.substr(system_dir.size());
  // Demanding the "\" here keeps a folder such as "System32x" from passing as "System32".
  if (rest.empty() || rest[0] != u'\\') return false;
  rest.remove_prefix(1);
  for (std::u16string_view name : kNames)
    if (EqualsNoCase(rest, name)) return true;
  return false;
}

}  // namespace delmo::sys
