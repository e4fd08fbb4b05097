// Command line (in progress).
