// Placeholder for a unit folder that has no sources yet.
