#!/usr/bin/env python3
# How often the record file's reader takes a file in the wrong code page: labels of plausible
# kinds and lengths, each written as a save writes it ("label" in CP932) or as another editor
# would (in UTF-8), judged by the rule of DecodeRecordFile (src/store/record_file.cpp, copied
# below) and by the plain rule "any well-formed UTF-8 beyond ASCII is UTF-8".
#   bench/code_page_guess.py [LABELS_PER_CELL]     (100000 by default; Python's cp932 codec)
import random, sys
random.seed(1)
def decode_utf8(b):
    try: return b.decode('utf-8')
    except UnicodeDecodeError: return None
def decode_cp932(b):
    try:
        t=b.decode('cp932')
        return t if t.encode('cp932')==b else None
    except UnicodeError: return None
def hw(c): return 0xFF61<=ord(c)<=0xFF9F
def letter(c): return c.isascii() and c.isalpha()
def hw_text(t):
    prev=''
    for c in t:
        if ord(c)>=0x80 and not hw(c): return False
        if (hw(c) and prev and letter(prev)) or (letter(c) and prev and hw(prev)): return False
        prev=c
    return True
def reads(b):
    """'utf8' or 'cp932', as DecodeRecordFile decides (without a byte-order mark)."""
    u=decode_utf8(b)
    if u is None or all(ord(c)<0x80 for c in u): return 'cp932'
    c=decode_cp932(b)
    if c is not None and hw_text(c): return 'cp932'
    return 'utf8'
def simple(b):
    u=decode_utf8(b)
    return 'utf8' if u is not None and any(ord(c)>=0x80 for c in u) else 'cp932'
def sj(lead,trail):
    try: return bytes([lead,trail]).decode('cp932')
    except UnicodeError: return None
def chars(lo,hi):
    out=[]
    for code in range(lo,hi+1):
        c=sj(code>>8,code&0xff)
        if c and len(c)==1: out.append(c)
    return out
level1=chars(0x889F,0x9872); level2=chars(0x989F,0xEAA4)
hira=chars(0x829F,0x82F1); kata=chars(0x8340,0x8396)
hwk=[bytes([b]).decode('cp932') for b in range(0xA6,0xE0)]  # ｦ..ﾟ
def mix():
    r=random.random()
    return random.choice(level1 if r<.7 else level2 if r<.8 else hira if r<.9 else kata)
def label(kind,n):
    if kind=='full-width name': return ''.join(mix() for _ in range(n))
    if kind=='level-2 kanji only': return ''.join(random.choice(level2) for _ in range(n))
    if kind=='half-width katakana': return ''.join(random.choice(hwk) for _ in range(n))
    if kind=='kanji then half-width': return ''.join(random.choice(level1+level2) for _ in range(n//2))+''.join(random.choice(hwk) for _ in range(n-n//2))
M=int(sys.argv[1]) if len(sys.argv)>1 else 100000
print(f"{len(level1)} level-1 kanji, {len(level2)} level-2, {len(hira)} hiragana, {len(kata)} katakana, {len(hwk)} half-width katakana; {M} labels each")
print("CP932 labels, as a save writes them ('\"label\"'): share read as UTF-8 (a wrong guess)")
print("%-24s" % "kind / characters" + "".join("%16d" % n for n in range(1,9)))
for kind in ['full-width name','level-2 kanji only','kanji then half-width','half-width katakana']:
    row_s=[];row_r=[]
    for n in range(1,9):
        s=r=0
        for _ in range(M):
            b=('"'+label(kind,n)+'"').encode('cp932')
            s+= simple(b)=='utf8'; r+= reads(b)=='utf8'
        row_s.append(s/M); row_r.append(r/M)
    print("%-24s" % (kind+' (any UTF-8)') + "".join("%16.5f" % x for x in row_s))
    print("%-24s" % (kind+' (this rule)') + "".join("%16.5f" % x for x in row_r))
print()
print("UTF-8 labels ('\"label\"'): share read as CP932 (a wrong guess); today's rule: share that is all CP932")
for kind in ['full-width name','level-2 kanji only','half-width katakana']:
    row_t=[];row_r=[]
    for n in range(1,9):
        t=r=0
        for _ in range(M):
            b=('"'+label(kind,n)+'"').encode('utf-8')
            t+= decode_cp932(b) is not None; r+= reads(b)=='cp932'
        row_t.append(t/M); row_r.append(r/M)
    print("%-24s" % (kind+' (today)') + "".join("%16.5f" % x for x in row_t))
    print("%-24s" % (kind+' (this rule)') + "".join("%16.5f" % x for x in row_r))
print()
names=['日本','ああ','鈴木','東京','田中','大阪','佐藤','高橋','渡辺','伊藤','山本','中村','Jürgen','José','Muñoz','Zoë','é','ñ']
q='"'
print("names in UTF-8:", ", ".join(n+"→"+reads((q+n+q).encode('utf-8')) for n in names))
