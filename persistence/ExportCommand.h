// `mandala export IN OUT`: converts a saved picture (RAW, PNG or JPEG) to PNG or JPEG, chosen by
// OUT's extension. IN must be a regular file (read whole, within the read cap) and not the same file
// as OUT, which is written atomically. Exit codes: 0 done, 2 bad arguments (with the usage line), 1
// any other failure; each failure is one line on stderr.
#pragma once

// argv[0] is the program, argv[1] "export".
int RunExportCommand(int argc, char** argv);
