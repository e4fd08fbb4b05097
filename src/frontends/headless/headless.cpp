// Headless front end (in progress).
