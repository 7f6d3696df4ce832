#pragma once
// SQLite's file layer takes paths of at most 512 bytes, the system up to 4,096. Installed as
// the default, this layer hands SQLite a short name for a profile whose full path is longer
// (/proc/self/fd/N/NAME, N a descriptor of its folder held open), and leaves every other path
// to SQLite's own layer. Files are told apart by what they are, not by name, so locks and the
// journal and log beside the file work as with the long path.
namespace eng {

// Installs the layer once; later calls do nothing. Does nothing where there is no /proc.
void installLongPathVfs();

}  // namespace eng
