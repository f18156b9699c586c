// Identifiers of the program's own resources, shared by the .rc files and the code.
#pragma once

#define IDI_DELMO 1

#define DELMO_VERSION_COMMA 1, 0, 0, 0
#define DELMO_VERSION_TEXT "1.0.0.0"
