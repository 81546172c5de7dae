// Placeholder for a subsystem whose model has no source yet.
