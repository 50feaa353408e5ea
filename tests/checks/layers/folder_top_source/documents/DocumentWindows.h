// The area's top: its header names no folder.
void registerWindows();
