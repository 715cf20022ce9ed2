// The sun's shadow map: only the depth is kept.
out vec4 fragColor;

void main() { fragColor = vec4(1.0); }
