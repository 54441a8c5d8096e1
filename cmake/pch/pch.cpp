// Builds the shared precompiled header; the library itself is never linked.
