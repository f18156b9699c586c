# File layer, signature database and file code, HE3 coder, quarantine files.
list(APPEND ENGINE_CORE_SOURCES
  core/file_code.cpp
  core/signatures.cpp
  core/he3.cpp
  core/quarantine_format.cpp
  core/settings_file.cpp
  core/file_identity.cpp
)
list(APPEND ENGINE_WIN32_SOURCES
  file.cpp
  file_call_path.cpp
  file_helpers.cpp
  held_file.cpp
  signature_db.cpp
  name_fold.cpp
  quarantine.cpp
  quarantine_names.cpp
  quarantine_name_store.cpp
  he3_file.cpp
)
