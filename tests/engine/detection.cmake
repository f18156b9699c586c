# Tests of the file layer, signature database and file code, HE3 coder and quarantine files.
delmo_native_test(detection_core_tests
  SOURCES
    core/detection_file_code_test.cpp
    core/detection_signatures_test.cpp
    core/detection_he3_test.cpp
    core/detection_quarantine_format_test.cpp
    core/settings_file_test.cpp
    core/detection_file_identity_test.cpp
  LIBS delmo_engine_core)

delmo_wine_test(detection_tests
  SOURCES
    detection_file_layer_test.cpp
    detection_signature_db_test.cpp
    detection_quarantine_test.cpp
    detection_he3_file_test.cpp
    detection_deep_folder_test.cpp
  LIBS delmo_engine)
# Kills at random moments during quarantine, restore and healing (a child process per kill).
delmo_wine_test(detection_fault_test SOURCES detection_fault_test.cpp LIBS delmo_engine)
