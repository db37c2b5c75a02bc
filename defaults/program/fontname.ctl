SansMono
