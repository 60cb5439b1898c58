<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Settings cannot be saved</source>
      <translation>无法保存设置</translation>
    </message>
    <message>
      <source>Settings not saved: cannot write %1$@ (%2$@).</source>
      <translation>设置未保存：无法写入 %1$@（%2$@）。</translation>
    </message>
    <message>
      <source>Velarix could not create its data folder at %@.</source>
      <translation>Velarix 无法在 %@ 创建其数据文件夹。</translation>
    </message>
    <message>
      <source>Velarix could not find a folder for its data.</source>
      <translation>Velarix 找不到用于存放其数据的文件夹。</translation>
    </message>
    <message>
      <source>Velarix could not write “%1$@”: %2$@. Your changes stay in effect until you quit Velarix and are all saved with the next change once the file can be written.</source>
      <translation>Velarix 无法写入“%1$@”：%2$@。在退出 Velarix 之前，你的更改仍然有效；一旦该文件可以写入，下一次更改时会将它们全部保存。</translation>
    </message>
    <message>
      <source>no permission to change the file or its folder</source>
      <translation>没有修改该文件或其文件夹的权限</translation>
    </message>
    <message>
      <source>system error: %@</source>
      <translation>系统错误：%@</translation>
    </message>
    <message>
      <source>the disk is full</source>
      <translation>磁盘已满</translation>
    </message>
    <message>
      <source>the disk reported an input/output error</source>
      <translation>磁盘报告了输入/输出错误</translation>
    </message>
    <message>
      <source>the file system is read-only</source>
      <translation>文件系统为只读</translation>
    </message>
    <message>
      <source>the written copy came out incomplete</source>
      <translation>写入的副本不完整</translation>
    </message>
  </context>
</TS>
