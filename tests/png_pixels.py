"""The pixels of a PNG as the tests' renderers write it: 8-bit RGB or RGBA,
not interlaced, its filters undone; the standard library only."""
import struct
import zlib


class Png:
    def __init__(self, name):
        data = open(name, "rb").read()
        assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{name} is not a PNG"
        pos, idat = 8, b""
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            if kind == b"IHDR":
                (self.width, self.height, depth, ctype, _, _,
                 interlace) = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                idat += body
            pos += 12 + length
        assert depth == 8 and ctype in (2, 6) and interlace == 0, (depth,
                                                                  ctype)
        self.channels = channels = 3 if ctype == 2 else 4
        stride = self.width * channels
        raw = zlib.decompress(idat)
        self.rows, prev = [], bytearray(stride)
        for y in range(self.height):
            f = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                if f == 1: line[i] = (line[i] + a) & 255
                elif f == 2: line[i] = (line[i] + b) & 255
                elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
                elif f == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                    line[i] = (line[i] + pr) & 255
            self.rows.append(line)
            prev = line

    def pixel(self, x, y):
        """The colour at a pixel, without its alpha."""
        at = x * self.channels
        return tuple(self.rows[y][at:at + 3])
