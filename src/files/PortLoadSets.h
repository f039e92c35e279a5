#pragma once

struct TLoadSetBuilders;

// The file sections of the serial and the UDP interface. A section creates a new interface with
// default settings in the program's port list and then takes the keys present.
void AddPortLoadSetBuilders(TLoadSetBuilders& builders);
