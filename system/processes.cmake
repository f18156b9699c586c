# Native process, thread and module layer; services; process and module scan.
list(APPEND SYSTEM_CORE_SOURCES
  core/nt_buffers.cpp       # ntdll buffers read over bytes, both widths
  core/process_paths.cpp    # device paths, driver paths, service program files
)
list(APPEND SYSTEM_WIN32_SOURCES
  nt_native.cpp             # the replaceable ntdll table
  nt_query.cpp
  process_list.cpp          # processes, modules, drive map
  process_control.cpp       # suspend, resume, kill, protected processes
  services.cpp              # service listing, stop and delete, service scan
  process_scan.cpp          # process and module scan, kill and lock
)
