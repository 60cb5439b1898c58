<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>No hotkey</source>
      <translation>无快捷键</translation>
    </message>
    <message>
      <source>No language pairs enabled</source>
      <translation>没有启用的语言对</translation>
    </message>
    <message>
      <source>Settings</source>
      <translation>设置</translation>
    </message>
  </context>
</TS>
