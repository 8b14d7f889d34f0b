int pyrelle_placeholder() { return 0; }
