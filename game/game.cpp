// The game library's anchor: keeps the library non-empty before any behaviour is added.
