/* Declares the single call for registering windows; it reports no result. */
void registerAllWindows();
