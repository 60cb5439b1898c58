<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Velarix could not create its data folder at %@.</source>
      <translation>Velarix 无法在 %@ 创建其数据文件夹。</translation>
    </message>
    <message>
      <source>Velarix could not find a folder for its data.</source>
      <translation>Velarix 找不到用于存放其数据的文件夹。</translation>
    </message>
  </context>
</TS>
